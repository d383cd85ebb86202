# One Spanish number is read through LES by the Spanish module in the
# library folder.
add_dependencies(engine_les_tests spanish)
