# The module's tests load spanish.so from the library folder.
add_dependencies(spanish_module_test spanish)
add_dependencies(spanish_stress_test spanish)
