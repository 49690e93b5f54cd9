# What installing does to the programs once they are in place, and the
# menu entry that names them. Included by share/CMakeLists.txt after the
# programs' install rules, so that it runs after them.

# A stripped install (cpack, `cmake --install --strip`) also drops the
# compiler's notes (.comment), as Debian's own stripping does.
install(CODE "set(vorl_games_dir \"${VORL_GAMES_DIR}\")
set(vorl_strip \"${CMAKE_STRIP}\")
set(vorl_desktop_in \"${CMAKE_CURRENT_SOURCE_DIR}/applications/vorl.desktop.in\")
set(vorl_desktop \"${CMAKE_CURRENT_BINARY_DIR}/applications/vorl.desktop\")
set(vorl_applications \"${CMAKE_INSTALL_DATADIR}/applications\")")
install(CODE [[
    set(vorl_programs "${CMAKE_INSTALL_PREFIX}/${vorl_games_dir}")
    if(CMAKE_INSTALL_DO_STRIP)
        foreach(program vorl vorl-sim)
            set(file "$ENV{DESTDIR}${vorl_programs}/${program}")
            if(EXISTS "${file}")
                execute_process(COMMAND "${vorl_strip}" --remove-section=.comment "${file}"
                    RESULT_VARIABLE failed)
                if(failed)
                    message(FATAL_ERROR "cannot strip ${file}")
                endif()
            endif()
        endforeach()
    endif()

    # The menu entry starts the program by its full name: a games folder
    # under a prefix of one's own (~/.local/games) is not on the PATH.
    # A name with characters the desktop entry treats specially is quoted
    # and escaped as the desktop entry format wants.
    set(VORL_EXEC "${vorl_programs}/vorl")
    if(NOT VORL_EXEC MATCHES "^[A-Za-z0-9/._+,:@~-]+$")
        string(REGEX REPLACE "([\"`$\\])" "\\\\\\1" VORL_EXEC "${VORL_EXEC}")
        string(REPLACE "\\" "\\\\" VORL_EXEC "\"${VORL_EXEC}\"")
    endif()
    configure_file("${vorl_desktop_in}" "${vorl_desktop}" @ONLY)
    file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${vorl_applications}" TYPE FILE FILES "${vorl_desktop}")
]])
