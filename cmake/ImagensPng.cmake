# For a Qt built without its SVG module (the Windows build when the SVG module's source
# could not be had): the wizard's SVG pictures are rasterized into PNG files when the
# project is configured, by rsvg-convert, and a resource file listing them is written
# beside them under the same resource name. Configuring again follows changes to the
# pictures or to the resource file.
set(KAP_IMAGENS_ESCALA 4) # the PNG files are this many times the pictures' own size

function(kap_imagens_png qrc out_var)
  find_program(KAP_RSVG rsvg-convert REQUIRED)
  get_filename_component(dir ${qrc} DIRECTORY)
  get_filename_component(name ${qrc} NAME)
  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/imagens-png)
  file(MAKE_DIRECTORY ${out_dir})
  file(READ ${qrc} text)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${qrc})
  string(REGEX MATCHALL "<file alias=\"[^\"]+\\.svg\">[^<]+</file>" entries "${text}")
  set(files "")
  foreach(entry IN LISTS entries)
    string(REGEX REPLACE "<file alias=\"([^\"]+)\\.svg\">([^<]+)</file>" "\\1;\\2" parts "${entry}")
    list(GET parts 0 alias)
    list(GET parts 1 source)
    set(svg ${dir}/${source})
    set(png ${out_dir}/${alias}.png)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${svg})
    if(NOT EXISTS ${png} OR ${svg} IS_NEWER_THAN ${png})
      execute_process(COMMAND ${KAP_RSVG} --zoom=${KAP_IMAGENS_ESCALA} --format=png
                              --output=${png} ${svg} RESULT_VARIABLE result)
      if(NOT result EQUAL 0)
        message(FATAL_ERROR "rsvg-convert could not rasterize ${svg}")
      endif()
    endif()
    string(APPEND files "    <file alias=\"${alias}.png\">${alias}.png</file>\n")
  endforeach()
  string(REGEX REPLACE "(<qresource[^>]*>).*(</qresource>)" "\\1\n${files}  \\2" text "${text}")
  file(CONFIGURE OUTPUT ${out_dir}/${name} CONTENT "${text}" @ONLY)
  set(${out_var} ${out_dir}/${name} PARENT_SCOPE)
endfunction()
