# Install-time step of the desktop entry: its Exec line names the program under the prefix
# actually installed to (`cmake --install build --prefix <dir>` may choose another than the
# build did).
set(program "${CMAKE_INSTALL_PREFIX}/Palvento/bin/palvento")
# Desktop entries quote an argument in double quotes with \ before " ` $ and \; the value as a
# whole then doubles every \ and writes % as %%.
string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" quoted "${program}")
string(REPLACE "\\" "\\\\" quoted "${quoted}")
string(REPLACE "%" "%%" quoted "${quoted}")
file(READ "${CMAKE_CURRENT_LIST_DIR}/com.wdx.Palvento.desktop.in" entry)
string(REPLACE "@PALVENTO_EXEC@" "\"${quoted}\"" entry "${entry}")
set(target "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/com.wdx.Palvento.desktop")
message(STATUS "Installing: ${target}")
file(WRITE "${target}" "${entry}")
