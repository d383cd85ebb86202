; The older of two lexicons attached by lexicon handles.
"\rbird" = "cat"
"\rx" = "y"
