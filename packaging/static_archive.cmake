# The archive of a static build, tolvarek-VERSION-linux-ARCH.tar.gz in the build folder: one
# folder holding the program (stripped), its manual page, the README and the licence, made the
# same to the byte by packaging/static_archive.sh (cmake --build BUILD --target static_archive).
# ARCH is what a PC calls itself (uname -m), x86_64, and Debian's name for an ARM system, which
# the Raspberry Pi's own system goes by: arm64, armhf.
if(TOLVAREK_DEBIAN_ARCHITECTURE STREQUAL amd64)
  set(TOLVAREK_ARCHIVE_ARCHITECTURE x86_64)
else()
  set(TOLVAREK_ARCHIVE_ARCHITECTURE ${TOLVAREK_DEBIAN_ARCHITECTURE})
endif()
set(TOLVAREK_STATIC_ARCHIVE
    ${CMAKE_CURRENT_BINARY_DIR}/tolvarek-${PROJECT_VERSION}-linux-${TOLVAREK_ARCHIVE_ARCHITECTURE}.tar.gz)
# The strip command, the program and the documents, as packaging/static_archive.sh takes them.
set(TOLVAREK_STATIC_ARCHIVE_INPUTS ${CMAKE_STRIP} $<TARGET_FILE:tolvarek> ${TOLVAREK_MANUAL_PAGE}
    ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE)
add_custom_target(static_archive
                  COMMAND ${TOLVAREK_PACKAGING_DIR}/static_archive.sh ${TOLVAREK_STATIC_ARCHIVE}
                          ${TOLVAREK_STATIC_ARCHIVE_INPUTS}
                  DEPENDS tolvarek ${TOLVAREK_MANUAL_PAGE}
                  COMMENT "Making ${TOLVAREK_STATIC_ARCHIVE}"
                  VERBATIM)

if(TOLVAREK_TESTS)
  add_test(NAME Package.StaticArchiveHoldsTheProgramThatRunsAlone
           COMMAND tests/static_archive_test.sh ${CMAKE_CURRENT_BINARY_DIR}/static-archive-test
                   ${PROJECT_VERSION} ${TOLVAREK_ARCHIVE_ARCHITECTURE} ${TOLVAREK_LINKAGE}
                   ${TOLVAREK_STATIC_ARCHIVE_INPUTS} -- ${TOLVAREK_QEMU}
           WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  set_tests_properties(Package.StaticArchiveHoldsTheProgramThatRunsAlone
                       PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()
