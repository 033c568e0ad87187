# The fuzz targets, each fuzz_<name>.cpp here with its inputs kept in tests/fixtures/fuzz/<name>: built
# by this folder, and run by the tests of a tree configured with LUMIVERA_FUZZ_TREE.
set(LUMIVERA_FUZZ_TARGETS record archive password photo export journal check cli search pdf facts)
