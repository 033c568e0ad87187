# One fuzz target run for a fixed number of inputs from a fixed seed, so that every run of the tests
# tries the same inputs. It starts from a fresh copy of the inputs kept for it, into which libFuzzer
# writes what it adds, so the kept inputs are never touched. A crash, a sanitizer report or a broken
# rule of the program fails the run; libFuzzer then keeps the input at FINDINGS/<target>-crash-<sha1>
# (-leak-, -timeout-, -oom- for those findings).
#
# The next inputs libFuzzer makes also follow the values the code compares, pointers among them, and
# the order of what it hashes. So that a run repeats the one before, addresses are not randomised, Qt
# hashes with a fixed seed (QT_HASH_SEED=0 in the test's environment), the feeds' scratch folder has
# the same path each time (in /dev/shm where there is one, named for the target and this tree), and
# the corpus is not read again during the run (-reload=0). The pages of a PDF file are compressed on
# other threads, so the targets that write them (pdf, cli) can still vary a little.
#
# cmake -DFUZZER=<fuzz_x> -DTARGET=<x> -DRUNS=<n> -DKEPT=<kept inputs> -DCORPUS=<scratch folder>
#       -DFINDINGS=<folder> -P run_fuzzer.cmake
foreach(variable FUZZER TARGET RUNS KEPT CORPUS FINDINGS)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "run_fuzzer.cmake: ${variable} is not given")
    endif()
endforeach()
if(NOT EXISTS "${FUZZER}")
    message(FATAL_ERROR "The fuzz target ${FUZZER} is not built: `make test` builds it, or `make fuzzers`.")
endif()
if(NOT IS_DIRECTORY "${KEPT}")
    message(FATAL_ERROR "No kept inputs for ${TARGET} in ${KEPT}.")
endif()

string(SHA1 tree "${CORPUS}")
string(SUBSTRING "${tree}" 0 12 tree)
if(IS_DIRECTORY /dev/shm)
    set(scratch "/dev/shm/lumivera-fuzz-${TARGET}-${tree}")
else()
    set(scratch "${CORPUS}-scratch")
endif()
file(REMOVE_RECURSE "${CORPUS}" "${scratch}")
file(MAKE_DIRECTORY "${CORPUS}" "${FINDINGS}" "${scratch}")
file(COPY "${KEPT}/" DESTINATION "${CORPUS}")
set(ENV{LUMIVERA_FUZZ_SCRATCH} "${scratch}")

# setarch -R turns the randomisation off for the one program it starts; a container that refuses it
# gets a run that is as thorough, but not the same from one run to the next.
set(fixed_addresses)
find_program(SETARCH setarch)
if(SETARCH)
    execute_process(COMMAND "${SETARCH}" -R true RESULT_VARIABLE refused OUTPUT_QUIET ERROR_QUIET)
    if(refused EQUAL 0)
        set(fixed_addresses "${SETARCH}" -R)
    endif()
endif()
if(NOT fixed_addresses)
    message(STATUS "Addresses are randomised here (no setarch -R): this run's inputs are its own.")
endif()

execute_process(
    COMMAND ${fixed_addresses} "${FUZZER}" -runs=${RUNS} -seed=1 -reload=0 -timeout=20 -rss_limit_mb=4096
            -print_final_stats=1 "-artifact_prefix=${FINDINGS}/${TARGET}-" "${CORPUS}"
    RESULT_VARIABLE status)
file(REMOVE_RECURSE "${scratch}")
if(NOT status EQUAL 0)
    message(FATAL_ERROR
        "fuzz_${TARGET} failed (${status}); the input it failed on, if any, is in ${FINDINGS}.")
endif()
