# The module's tests load spanish.so from the library folder.
add_dependencies(spanish_tests spanish)
