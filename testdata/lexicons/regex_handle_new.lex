; The newer of two lexicons attached by lexicon handles.
"\ry" = "z"
