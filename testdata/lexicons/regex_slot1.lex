; Regular-expression entries of lexicon slot 1: "cat" becomes "dog".
"\rcat" = "dog"
; a pronunciation entry, which TOP leaves alone
"cat" = "kat"
