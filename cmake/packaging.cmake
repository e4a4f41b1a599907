# The Debian package (make package): the installed files of the viewer plus the
# man page, the copyright file and the changelog that Debian policy asks for.
# Its dependencies come from dpkg-shlibdeps, so they follow the libraries the
# binary really links.
if(NOT UNIX OR APPLE)
  return()
endif()

set(VANTORY_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(VANTORY_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/vantory)

# Debian wants manuals and changelogs gzipped without a time stamp (-n), so
# that two builds of one version give the same bytes.
find_program(GZIP_PROGRAM gzip REQUIRED)
# The changelog's entry is dated by the release date, in the form Debian wants.
execute_process(COMMAND env LC_ALL=C date -u -R -d ${VANTORY_RELEASE_DATE}
                OUTPUT_VARIABLE VANTORY_RELEASE_DAY OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(${VANTORY_PACKAGING_DIR}/changelog.in ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
function(vantory_gzip source target)
  add_custom_command(
    OUTPUT ${target}
    COMMAND ${GZIP_PROGRAM} -9 -n -c ${source} > ${target}
    DEPENDS ${source}
    VERBATIM)
endfunction()
vantory_gzip(${VANTORY_PACKAGING_DIR}/vantory.1 ${PROJECT_BINARY_DIR}/packaging/vantory.1.gz)
vantory_gzip(${PROJECT_BINARY_DIR}/packaging/changelog ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
add_custom_target(vantory_package_docs ALL DEPENDS ${PROJECT_BINARY_DIR}/packaging/vantory.1.gz
                                                   ${PROJECT_BINARY_DIR}/packaging/changelog.gz)

install(FILES ${PROJECT_BINARY_DIR}/packaging/vantory.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${VANTORY_PACKAGING_DIR}/copyright ${PROJECT_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${VANTORY_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantory)
set(CPACK_PACKAGE_VENDOR "The Vantory developers")
set(CPACK_PACKAGE_CONTACT "The Vantory developers <developers@vantory.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop viewer for JSON text")
set(CPACK_PACKAGE_DESCRIPTION
    "Vantory shows a JSON document as a tree of its objects and arrays, the keys\n"
    "and values of the selected node, and the node's indented text. It opens\n"
    "files, standard input, dropped files and pasted text, handles documents of\n"
    "gigabytes, and points at the line and column of any syntax error. From the\n"
    "command line it also selects nodes with a query and prints them as JSON.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_HOMEPAGE_URL "https://vantory.org")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
