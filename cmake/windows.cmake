# The Windows build: Tandelo.ocx (32-bit) or Tandelo64.ocx (x64), the VBA-call host, the Wine tests and
# the demonstration.
enable_language(ASM RC)
# The same sources build the 32-bit library (Tandelo.ocx) and the 64-bit one (Tandelo64.ocx).
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(TDL_TRIPLE x86_64-w64-mingw32)
  set(TDL_WINE_DIR x86_64-windows)
else()
  set(TDL_TRIPLE i686-w64-mingw32)
  set(TDL_WINE_DIR i386-windows)
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(TDL_BIN ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${TDL_BIN})
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${TDL_BIN})
# Only system DLLs among the imports: the compiler's runtime is linked in.
set(TDL_STATIC_RUNTIME -static -static-libgcc -static-libstdc++)
set(TDL_SYSTEM_LIBS oleaut32 ole32 uuid user32 gdi32 comctl32 comdlg32 shell32 advapi32 odbccp32 kernel32)
add_compile_definitions(WIN32_LEAN_AND_MEAN UNICODE _UNICODE NOMINMAX _WIN32_WINNT=0x0601)

add_library(tandelo_core_win STATIC ${TDL_CORE_SOURCES})
target_include_directories(tandelo_core_win PUBLIC ${CMAKE_SOURCE_DIR})
# SSE2 (every processor that runs Windows 8 or Office 2013 and later has it) lets the compiler
# vectorise the scans of the text conversions; in the 32-bit build floating point stays on the x87
# unit. x64 has SSE2 always (the flag changes nothing there).
target_compile_options(tandelo_core_win PRIVATE ${TDL_WARNINGS} -O2 -msse2 -fvect-cost-model=dynamic)

# An export table generated from a catalogue (see frame/gen_export_table.py).
function(tdl_export_table target catalogue dll_name)
  set(out ${CMAKE_BINARY_DIR}/generated/${target}_exports.S)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/frame/gen_export_table.py ${catalogue} ${out} ${dll_name}
            _tdl_export_
    DEPENDS ${catalogue} ${CMAKE_SOURCE_DIR}/frame/gen_export_table.py
    COMMENT "Export table of ${dll_name}")
  target_sources(${target} PRIVATE ${out})
  target_link_options(${target} PRIVATE -Wl,--exclude-all-symbols)
endfunction()

# The type library: written once as IDL, compiled with widl into the type library that the OCX
# embeds as resource TYPELIB 1, the header that the C++ side includes and the IID/CLSID
# definitions. The Office interfaces the classes implement or take come from two small libraries
# of their own (Office registers the real ones); the library's own refers to them by importlib.
find_program(TDL_WIDL NAMES ${TDL_TRIPLE}-widl widl REQUIRED)
find_path(TDL_WINE_IDL_DIR oaidl.idl PATHS /usr/include/wine/wine/windows NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_path(TDL_STDOLE_DIR stdole2.tlb PATHS /usr/lib/i386-linux-gnu/wine/${TDL_WINE_DIR} /usr/lib/x86_64-linux-gnu/wine/${TDL_WINE_DIR}
          /usr/lib/wine/${TDL_WINE_DIR}
          NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(TDL_IDL_OUT ${CMAKE_BINARY_DIR}/generated/idl)
file(MAKE_DIRECTORY ${TDL_IDL_OUT})
set(TDL_IDL_SOURCES)
set(TDL_IDL_DEPENDS)
# The x64 type library: SYS_WIN64, and TDL_WIN64 for the pointer-sized members (frame/idl/type_library.idl).
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(TDL_WIDL_TARGET --win64 -DTDL_WIN64)
else()
  set(TDL_WIDL_TARGET)
endif()
function(tdl_idl name)
  set(idl ${CMAKE_SOURCE_DIR}/frame/idl/${name}.idl)
  set(widl ${TDL_WIDL} ${TDL_WIDL_TARGET} -I${TDL_WINE_IDL_DIR} -I${CMAKE_SOURCE_DIR}/frame/idl -L${TDL_STDOLE_DIR} -L${TDL_IDL_OUT})
  add_custom_command(
    OUTPUT ${TDL_IDL_OUT}/${name}.tlb ${TDL_IDL_OUT}/${name}.h ${TDL_IDL_OUT}/${name}_i.c
    COMMAND ${widl} -t -o ${TDL_IDL_OUT}/${name}.tlb ${idl}
    COMMAND ${widl} -h -o ${TDL_IDL_OUT}/${name}.h ${idl}
    COMMAND ${widl} -u -o ${TDL_IDL_OUT}/${name}_i.c ${idl}
    DEPENDS ${idl} ${TDL_IDL_DEPENDS} ${ARGN}
    COMMENT "Type library ${name}")
  set(TDL_IDL_SOURCES ${TDL_IDL_SOURCES} ${TDL_IDL_OUT}/${name}_i.c PARENT_SCOPE)
  set(TDL_IDL_DEPENDS ${TDL_IDL_DEPENDS} ${TDL_IDL_OUT}/${name}.tlb ${TDL_IDL_OUT}/${name}.h PARENT_SCOPE)
endfunction()
tdl_idl(addin_designer)
tdl_idl(office_interfaces)
tdl_idl(type_library)
set_source_files_properties(${TDL_IDL_SOURCES} PROPERTIES GENERATED TRUE)
add_library(tandelo_idl STATIC ${TDL_IDL_SOURCES})
target_include_directories(tandelo_idl PUBLIC ${TDL_IDL_OUT})
add_custom_target(tandelo_idl_headers DEPENDS ${TDL_IDL_DEPENDS})
add_dependencies(tandelo_idl tandelo_idl_headers)

# The library.
file(GLOB TDL_OCX_SOURCES CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/frame/*.cpp ${CMAKE_SOURCE_DIR}/vietnamese/*.cpp ${CMAKE_SOURCE_DIR}/sql/*.cpp
     ${CMAKE_SOURCE_DIR}/windows/*.cpp ${CMAKE_SOURCE_DIR}/taskpanes/*.cpp ${CMAKE_SOURCE_DIR}/words/*.cpp
     ${CMAKE_SOURCE_DIR}/controls/*.cpp)
add_library(Tandelo SHARED ${TDL_OCX_SOURCES} ${CMAKE_SOURCE_DIR}/frame/resources.rc
            ${CMAKE_SOURCE_DIR}/frame/version.rc)
set_source_files_properties(${CMAKE_SOURCE_DIR}/frame/resources.rc PROPERTIES
                            OBJECT_DEPENDS "${TDL_IDL_OUT}/type_library.tlb")
target_include_directories(Tandelo PRIVATE ${TDL_IDL_OUT})
target_link_libraries(Tandelo PRIVATE tandelo_idl)
# The file: Tandelo.ocx from the 32-bit build, Tandelo64.ocx from the x64 one.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(TDL_OCX_NAME Tandelo64)
else()
  set(TDL_OCX_NAME Tandelo)
endif()
set_target_properties(Tandelo PROPERTIES PREFIX "" SUFFIX ".ocx" OUTPUT_NAME ${TDL_OCX_NAME})
target_compile_options(Tandelo PRIVATE "$<$<NOT:$<COMPILE_LANGUAGE:RC>>:${TDL_WARNINGS};-O2;-g>")
# The OCX as it ships: its debug information moves to debug/<file>.debug in the build tree,
# which the stripped file names (.gnu_debuglink) for debuggers.
find_program(TDL_OBJCOPY NAMES ${TDL_TRIPLE}-objcopy REQUIRED)
set(TDL_DEBUG_DIR ${CMAKE_BINARY_DIR}/debug)
add_custom_command(TARGET Tandelo POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TDL_DEBUG_DIR}
  COMMAND ${TDL_OBJCOPY} --only-keep-debug $<TARGET_FILE:Tandelo> ${TDL_DEBUG_DIR}/${TDL_OCX_NAME}.ocx.debug
  COMMAND ${TDL_OBJCOPY} --strip-all --add-gnu-debuglink=${TDL_DEBUG_DIR}/${TDL_OCX_NAME}.ocx.debug $<TARGET_FILE:Tandelo>
  COMMENT "${TDL_OCX_NAME}.ocx: debug information split off into debug/${TDL_OCX_NAME}.ocx.debug")
target_link_libraries(Tandelo PRIVATE tandelo_core_win ${TDL_SYSTEM_LIBS})
target_link_options(Tandelo PRIVATE ${TDL_STATIC_RUNTIME})
tdl_export_table(Tandelo ${CMAKE_SOURCE_DIR}/frame/exports.catalogue ${TDL_OCX_NAME}.ocx)
configure_file(${CMAKE_SOURCE_DIR}/frame/exports.catalogue ${TDL_BIN}/exports.catalogue COPYONLY)

# The VBA face generated from the catalogue: the module, the reference and the Types' layouts. The
# committed copies (vba/Tandelo.bas, docs/reference.md) go next to the generated ones, for the test
# that they are equal.
set(TDL_VBA_OUT ${CMAKE_BINARY_DIR}/generated/vba)
add_custom_command(
  OUTPUT ${TDL_BIN}/Tandelo.bas ${TDL_BIN}/reference.md ${TDL_VBA_OUT}/vba_type_layouts.h
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TDL_VBA_OUT}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/frame/gen_vba_module.py ${CMAKE_SOURCE_DIR}/frame/exports.catalogue
          ${CMAKE_SOURCE_DIR}/frame/typelib_enums.table ${CMAKE_SOURCE_DIR}/frame/vba_types.table
          --bas ${TDL_BIN}/Tandelo.bas --reference ${TDL_BIN}/reference.md --layouts ${TDL_VBA_OUT}/vba_type_layouts.h
  DEPENDS ${CMAKE_SOURCE_DIR}/frame/exports.catalogue ${CMAKE_SOURCE_DIR}/frame/typelib_enums.table
          ${CMAKE_SOURCE_DIR}/frame/vba_types.table ${CMAKE_SOURCE_DIR}/frame/gen_vba_module.py
  COMMENT "VBA module and reference from the export catalogue")
add_custom_target(vba_module ALL DEPENDS ${TDL_BIN}/Tandelo.bas ${TDL_BIN}/reference.md ${TDL_VBA_OUT}/vba_type_layouts.h)
configure_file(${CMAKE_SOURCE_DIR}/vba/Tandelo.bas ${TDL_BIN}/committed/Tandelo.bas COPYONLY)
configure_file(${CMAKE_SOURCE_DIR}/docs/reference.md ${TDL_BIN}/committed/reference.md COPYONLY)

# The demonstration: calls the built OCX the way a workbook would.
add_executable(tandelo_demo ${CMAKE_SOURCE_DIR}/demo/demo.cpp)
target_include_directories(tandelo_demo PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_options(tandelo_demo PRIVATE ${TDL_WARNINGS})
target_link_libraries(tandelo_demo PRIVATE vba_host_nogtest ${TDL_SYSTEM_LIBS})
target_link_options(tandelo_demo PRIVATE ${TDL_STATIC_RUNTIME} -municode)
add_dependencies(tandelo_demo Tandelo)

include(${CMAKE_SOURCE_DIR}/tests/wine/tests.cmake)
include(${CMAKE_SOURCE_DIR}/tests/bench/wine/bench.cmake)

# The VBA module generator on small catalogues (runs on the build machine, not on Wine).
add_test(NAME generators.vba_module COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/generators/vba_module_test.py)
