# Brings the desktop's caches in the data folder ${vorl_data} up to date:
# the file types, the menu's, the icons'; each with its tool when it is
# there. Included by installing into a live prefix and by uninstalling.
foreach(step "update-mime-database;${vorl_data}/mime"
             "update-desktop-database;-q;${vorl_data}/applications"
             "gtk-update-icon-cache;-q;-t;-f;${vorl_data}/icons/hicolor")
    list(GET step 0 tool)
    find_program(found_${tool} ${tool})
    if(found_${tool})
        execute_process(COMMAND ${step} RESULT_VARIABLE ignored OUTPUT_QUIET ERROR_QUIET)
    endif()
endforeach()
