# The home folder that the viewer's tests run in, so that none of them can
# reach the user's own settings. Run with -DMODE=fresh before the tests and
# -DMODE=check after them: a test that forgot the test mode of QStandardPaths
# writes its settings or files to the configuration or data folder here
# (the test mode keeps them under .qttest instead), and the check names them.
cmake_minimum_required(VERSION 3.25)

if(MODE STREQUAL "fresh")
  file(REMOVE_RECURSE "${HOME}")
  file(MAKE_DIRECTORY "${HOME}")
  return()
endif()

file(GLOB_RECURSE written LIST_DIRECTORIES false "${HOME}/.config/*" "${HOME}/.local/share/*")
if(written)
  list(JOIN written "\n  " listed)
  message(FATAL_ERROR "Tests wrote outside the test mode of QStandardPaths:\n  ${listed}")
endif()
message(STATUS "No test wrote to the configuration or data folders of ${HOME}")
