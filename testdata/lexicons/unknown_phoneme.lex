"good" = "\fa-n-e"
"bad" = "\fa-zz"
"group" = "\Fa-q"
"blank" = "\fa-n zz"
