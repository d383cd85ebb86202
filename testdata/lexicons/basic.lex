; Entries of every kind, with comments, blank lines and an expression line.
"St" = "saint"
"\xNASA" = "the agency"
"new" = "nu"
"new york" = "big apple"
"new york city" = "gotham"
"Dr." = "doctor"

"\r[0-9]+" = "number"
"hello" = "\fa-e-o"
  "cafè"="coffee"
"chip" = "\FtS-a-n"
