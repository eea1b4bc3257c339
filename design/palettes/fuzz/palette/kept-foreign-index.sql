CREATE INDEX evil ON namedProperties(CASE WHEN Value <> '' THEN abs(-9223372036854775807 - 1) END);
