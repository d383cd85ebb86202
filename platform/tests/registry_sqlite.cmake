# The registry tests build a file in an older layout with SQLite itself.
target_link_libraries(platform_tests PRIVATE PkgConfig::SQLITE3)
