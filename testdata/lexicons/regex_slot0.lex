; Regular-expression entries of lexicon slot 0.
"\rdog" = "wolf"
"\rcolou?r" = "color"
