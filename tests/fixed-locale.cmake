# Read by CTest before it runs a test (the TEST_INCLUDE_FILES of the
# project's folder): every test, and every script it starts, reads and
# writes text in C.UTF-8, not in the caller's locale (in Turkish, [A-Z]
# has no I). The tests of another locale set theirs.
set(ENV{LC_ALL} C.UTF-8)
unset(ENV{LANGUAGE})
