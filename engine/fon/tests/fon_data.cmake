# The duration data test reads the Spanish module's phoneme table from
# spanish.so in the library folder.
add_dependencies(engine_fon_tests spanish)
