# Run by `cmake --install` (from install.cmake, which sets BINDIR,
# LIBEXECDIR, DATADIR, MANDIR, SOURCE, OUT and the titles): what names an
# installed file by its full path, and the lowercase names.

# The full path of a folder given relative to the prefix or absolute; a
# relative prefix is taken from the folder cmake --install runs in.
function(full_path dir out)
  if(NOT IS_ABSOLUTE "${dir}")
    set(dir "${CMAKE_INSTALL_PREFIX}/${dir}")
  endif()
  get_filename_component(dir "${dir}" ABSOLUTE BASE_DIR "$ENV{PWD}")
  set(${out} "${dir}" PARENT_SCOPE)
endfunction()

# `path` as a word of a shell script: in single quotes.
function(shell_word path out)
  string(REPLACE "'" "'\\''" path "${path}")
  set(${out} "'${path}'" PARENT_SCOPE)
endfunction()

# `path` as the program of a menu entry's Exec key: quoted when it holds a
# reserved character, with ", `, $ and \ escaped inside the quotes; then
# every \ doubled and every % doubled, as the key's value wants.
function(exec_word path out)
  if(path MATCHES "\n")
    message(FATAL_ERROR "a menu entry cannot start a program whose path has a line break: ${path}")
  endif()
  set(reserved FALSE)
  foreach(c " " "\t" "\"" "'" "\\" ">" "<" "~" "|" "&" ";" "$" "*" "?" "#" "(" ")" "`")
    string(FIND "${path}" "${c}" at)
    if(NOT at EQUAL -1)
      set(reserved TRUE)
    endif()
  endforeach()
  if(reserved)
    string(REPLACE "\\" "\\\\" path "${path}")
    string(REPLACE "\"" "\\\"" path "${path}")
    string(REPLACE "`" "\\`" path "${path}")
    string(REPLACE "$" "\\$" path "${path}")
    set(path "\"${path}\"")
  endif()
  string(REPLACE "\\" "\\\\" path "${path}")
  string(REPLACE "%" "%%" path "${path}")
  set(${out} "${path}" PARENT_SCOPE)
endfunction()

full_path("${BINDIR}" bin)
full_path("${LIBEXECDIR}/veska2" libexec)
full_path("${DATADIR}" data)
full_path("${MANDIR}" man)

# The menu launcher starts the game by its full path.
shell_word("${bin}/VESKA2" GAME_SH)
shell_word("${libexec}/veska2-message" MESSAGE_SH)
configure_file("${SOURCE}/packaging/veska2-menu.in" "${OUT}/veska2-menu" @ONLY)
file(INSTALL "${OUT}/veska2-menu" DESTINATION "${libexec}" USE_SOURCE_PERMISSIONS
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

exec_word("${libexec}/veska2-menu" LAUNCHER)
exec_word("${bin}/TIRMOL" TIRMOL_PROGRAM)
foreach(name veska2 tirmol)
  configure_file("${SOURCE}/packaging/${name}.desktop.in" "${OUT}/net.veska.${name}.desktop" @ONLY)
endforeach()
file(INSTALL "${OUT}/net.veska.veska2.desktop" "${OUT}/net.veska.tirmol.desktop" DESTINATION "${data}/applications")

# The lowercase names shells and Debian expect, beside the programs' own,
# and their man pages; the two runners share one page.
file(MAKE_DIRECTORY "${OUT}/links")
file(CREATE_LINK veska2-headless.6.gz "${OUT}/links/tirmol-headless.6.gz" SYMBOLIC)
file(INSTALL "${OUT}/links/tirmol-headless.6.gz" DESTINATION "${man}/man6")
foreach(program VESKA2 TIRMOL)
  string(TOLOWER ${program} lower)
  file(CREATE_LINK ${program} "${OUT}/links/${lower}" SYMBOLIC)
  file(CREATE_LINK ${program}.6.gz "${OUT}/links/${lower}.6.gz" SYMBOLIC)
  file(INSTALL "${OUT}/links/${lower}" DESTINATION "${bin}")
  file(INSTALL "${OUT}/links/${lower}.6.gz" DESTINATION "${man}/man6")
endforeach()
