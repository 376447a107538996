# The layers, bottom to top, and what each one uses besides itself: the
# folders whose headers it may include and whose libraries it links. This is
# the one description of the layers: each folder's library links from it
# (zelto_link_layers), and scripts/check-layers reads it to refuse any other
# include and to check the diagram in docs/ARCHITECTURE.md. Keep each set()
# on one line: the check reads them line by line.
set(ZELTO_LAYERS base sensor monitor questionnaire reminders gui app)
set(ZELTO_LAYER_USES_base)
set(ZELTO_LAYER_USES_sensor base)
set(ZELTO_LAYER_USES_monitor base sensor)
set(ZELTO_LAYER_USES_questionnaire base)
set(ZELTO_LAYER_USES_reminders base)
set(ZELTO_LAYER_USES_gui base sensor monitor questionnaire reminders)
set(ZELTO_LAYER_USES_app base sensor monitor questionnaire reminders gui)
# The only layers that may include and link Qt Widgets.
set(ZELTO_WIDGET_LAYERS gui app)

# zelto_link_layers(<layer>): links the library zelto_<layer> with the
# libraries of the layers it uses.
function(zelto_link_layers layer)
    foreach(used IN LISTS ZELTO_LAYER_USES_${layer})
        target_link_libraries(zelto_${layer} PUBLIC zelto_${used})
    endforeach()
endfunction()

# What differs per system sits behind small interfaces in each layer, with
# one implementation per system in the layer's posix/ or windows/ folder,
# chosen here.
if(WIN32)
    set(ZELTO_SYSTEM windows)
else()
    set(ZELTO_SYSTEM posix)
endif()

# zelto_add_system_sources(<target> <files...>): adds each file from the
# folder of the system the build is for.
function(zelto_add_system_sources target)
    foreach(file IN LISTS ARGN)
        target_sources(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/${ZELTO_SYSTEM}/${file})
    endforeach()
endfunction()
