CREATE INDEX evil ON namedProperties(CASE WHEN Value = 'edited' THEN abs(-9223372036854775807 - 1) END);
