# Only platform/ knows that the application runs on Linux: no other folder of the core library
# includes a system header of the platform or calls the system directly. Fails with every
# offending line listed.
#
# Run as: cmake -DSOURCE_DIR=<project> -P check_platform_calls.cmake
cmake_minimum_required(VERSION 3.20)

# Each folder with its subfolders: app/imagedecoder holds the image decoder program, which is
# started under limits that platform/ sets.
set(folders app config blinklog tracking alerts report)
# System headers and calls that belong behind a platform class, starting, limiting and waiting
# for processes among them, and tying a child to its parent's life and descriptors. A call
# counts when it stands alone, after the global scope (::name) or as std::name; a member of
# the same name does not.
set(header_pattern "^[ \t]*#[ \t]*include[ \t]*<(sys/|linux/|unistd\\.h|fcntl\\.h|dirent\\.h|dlfcn\\.h|poll\\.h|pthread\\.h|signal\\.h|csignal|grp\\.h|pwd\\.h|termios\\.h)")
set(calls "clock_gettime|getuid|geteuid|getpid|flock|sigaction|signal|setrlimit|getrlimit|prlimit|getrusage|renameat2|link|unlink|ftruncate|getsockopt|umask|fork|vfork|execv|execve|execvp|execl|execlp|kill|waitpid|wait4|prctl|close_range|getppid")
set(call_pattern "(^|[^A-Za-z0-9_:.>]|[^A-Za-z0-9_]::|^::|std::)(${calls})[ \t]*\\(")

set(offences)
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE sources ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.h)
  foreach(source IN LISTS sources)
    file(READ ${source} text)
    # One list element per line; semicolons would split lines.
    string(REPLACE ";" "<semicolon>" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    set(number 0)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      # Comments may name anything.
      string(REGEX REPLACE "//.*$" "" code "${line}")
      if(code MATCHES "${header_pattern}" OR code MATCHES "${call_pattern}")
        file(RELATIVE_PATH relative ${SOURCE_DIR} ${source})
        string(REPLACE "<semicolon>" "\\;" line "${line}")
        string(STRIP "${line}" line)
        list(APPEND offences "${relative}:${number}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(offences)
  list(JOIN offences "\n  " listed)
  message(FATAL_ERROR "Platform calls outside platform/:\n  ${listed}")
endif()
message(STATUS "No platform calls outside platform/")
