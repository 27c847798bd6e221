# The folder that runs on a Windows PC as it is: `cmake --install <build> --prefix <folder>`
# lays out the two programs with what windeployqt would put beside them (the Qt DLLs, the
# platform, style, image-format and TLS plugins) and the MinGW runtime DLLs.

install(TARGETS carrivane carrivane_bible_reader RUNTIME DESTINATION .)

foreach(module Core Gui Widgets Network)
  install(FILES $<TARGET_FILE:Qt6::${module}> DESTINATION .)
endforeach()

# Plugins by folder, as Qt looks for them beside the program.
set(carrivane_plugins
  platforms QWindowsIntegrationPlugin
  styles QWindowsVistaStylePlugin
  imageformats QICOPlugin
  imageformats QGifPlugin
  tls QSchannelBackendPlugin
  tls QTlsBackendCertOnlyPlugin)
while(carrivane_plugins)
  list(POP_FRONT carrivane_plugins folder plugin)
  if(TARGET Qt6::${plugin})
    install(FILES $<TARGET_FILE:Qt6::${plugin}> DESTINATION ${folder})
  elseif(plugin STREQUAL "QWindowsIntegrationPlugin")
    message(FATAL_ERROR "Qt for Windows without its windows platform plugin")
  endif()
endwhile()

# The compiler's own runtime, which the programs and the Qt DLLs load.
if(MINGW)
  foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll} OUTPUT_VARIABLE found
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${found}")
      # Some MinGW builds keep the DLLs beside the compiler only.
      get_filename_component(compiler_dir ${CMAKE_CXX_COMPILER} DIRECTORY)
      find_file(found_${dll} ${dll} HINTS ${compiler_dir} ${QT6_INSTALL_PREFIX}/bin NO_CACHE)
      set(found ${found_${dll}})
    endif()
    if(NOT EXISTS "${found}")
      message(FATAL_ERROR "The MinGW runtime ${dll} is not to be found")
    endif()
    install(FILES ${found} DESTINATION .)
  endforeach()
endif()
