# Writes the dynamic list of the symbols the runner exports to its window module: every
# dynamic symbol of the module, defined or not. What it takes from the executable (the engine,
# the game) must be exported, and so must what both define weakly (inline functions' statics,
# type information, template code), so that the module binds to the executable's one copy.
# Run with -DNM=<nm> -DMODULE=<module file> -DOUTPUT=<list file>.
execute_process(COMMAND ${NM} -D --format=just-symbols ${MODULE} OUTPUT_VARIABLE symbols
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${NM} cannot read the dynamic symbols of ${MODULE}")
endif()
# Names the module takes from libraries carry their version (name@VERSION): the list wants the name.
string(REGEX REPLACE "@[^\n]*" "" symbols "${symbols}")
string(REPLACE "\n" ";\n  " symbols "${symbols}")
string(REGEX REPLACE ";\n  $" ";\n" symbols "${symbols}")
file(WRITE ${OUTPUT}.new "{\n  ${symbols}};\n")
# Rewritten only when it changes, so the runner is not linked again for nothing.
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
