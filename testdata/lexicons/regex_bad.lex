; A pattern that does not compile.
"\ra**" = "b"
