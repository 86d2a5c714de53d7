# Two builds of one commit give the same bytes wherever their folders are: the names of the
# source and build folders reach no object file, in debug information or __FILE__ alike
# (-ffile-prefix-map is both -fdebug-prefix-map and -fmacro-prefix-map). The build folder comes
# last, since a later map wins over an earlier one and the build folder is usually inside the
# source folder. The link takes the maps too, for link-time optimisation compiles there again.
# Time stamps come from SOURCE_DATE_EPOCH, which the packaging reads (scripts/release sets it to
# the time of the commit).
set(TOLVAREK_PREFIX_MAPS -ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
    -ffile-prefix-map=${PROJECT_BINARY_DIR}=./build)
add_compile_options(${TOLVAREK_PREFIX_MAPS})
add_link_options(${TOLVAREK_PREFIX_MAPS})
