; the third line has no equals sign
"a" = "b"
"c" "d"
"e" = "f"
