"new york city" = "gotham"
