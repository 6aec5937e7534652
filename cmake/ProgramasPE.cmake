# Small Windows programs and libraries made with Debian's mingw-w64 C compilers,
# whatever the build's own compiler is: real 32-bit (i686) and 64-bit (x86_64) PE
# files. The installer ships the 32-bit probe that tells whether Wine runs 32-bit
# programs; the tests and the demo use the registrable library of both architectures.
# scripts/setup installs both compilers.
find_program(KAP_MINGW_CC_X86 NAMES i686-w64-mingw32-gcc-posix i686-w64-mingw32-gcc
             DOC "32-bit mingw-w64 C compiler (gcc-mingw-w64-i686-posix)")
find_program(KAP_MINGW_CC_X64 NAMES x86_64-w64-mingw32-gcc-posix x86_64-w64-mingw32-gcc
             DOC "64-bit mingw-w64 C compiler (gcc-mingw-w64-x86-64-posix)")

# kap_programa_pe(<target> ARQUITETURA x86|x64 SAIDA <file> FONTES <C files> [BIBLIOTECA])
# Builds <file> (a DLL with BIBLIOTECA, else a console program) from the C files, with
# the C runtime linked in and no symbols, so that it runs with nothing beside it.
function(kap_programa_pe nome)
  cmake_parse_arguments(P "BIBLIOTECA" "ARQUITETURA;SAIDA" "FONTES" ${ARGN})
  if(P_ARQUITETURA STREQUAL "x86")
    set(cc ${KAP_MINGW_CC_X86})
  elseif(P_ARQUITETURA STREQUAL "x64")
    set(cc ${KAP_MINGW_CC_X64})
  else()
    message(FATAL_ERROR "kap_programa_pe: ARQUITETURA is x86 or x64, not '${P_ARQUITETURA}'")
  endif()
  if(NOT cc)
    message(FATAL_ERROR "the mingw-w64 C compiler for ${P_ARQUITETURA} is missing (run scripts/setup)")
  endif()
  set(tipo)
  if(P_BIBLIOTECA)
    # stdcall exports keep their plain names (DllRegisterServer, not DllRegisterServer@0).
    set(tipo -shared -Wl,--kill-at)
  endif()
  get_filename_component(pasta ${P_SAIDA} DIRECTORY)
  add_custom_command(OUTPUT ${P_SAIDA}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${pasta}
                     COMMAND ${cc} -std=c11 -O2 -Wall -Wextra -Werror -static -s ${tipo} -o ${P_SAIDA} ${P_FONTES}
                     DEPENDS ${P_FONTES} VERBATIM)
  add_custom_target(${nome} ALL DEPENDS ${P_SAIDA})
endfunction()
