-- The help database: one help text per screen number.
CREATE TABLE VaviDizerDetails (
  Scrno INTEGER PRIMARY KEY,
  ScreenName TEXT,
  Details TEXT,
  ScreenGroup TEXT
);
