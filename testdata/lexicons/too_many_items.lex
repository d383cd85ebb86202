"nine" = "one two three four five six seven eight nine"
"eight" = "one two three four five six seven eight"
