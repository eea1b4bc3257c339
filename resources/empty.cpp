// Anchor of the kv_strings library; the string tables are its resources.
