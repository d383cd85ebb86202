; Only pronunciation entries: no regular expression.
"cat" = "kat"
