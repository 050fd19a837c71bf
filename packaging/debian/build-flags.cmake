# The protections of a program built for a Debian system's /usr, however
# it is built: by the package preset (scripts/build-package.sh) or by a
# packager's dpkg-buildpackage with dh.
# Included before any target, so every unit of the program takes them.
#
# A packager gives the distribution's flags (dh exports them, CMake reads
# them at the first configuration): those are kept as they are. Else
# Debian's own, as dpkg-buildflags gives them with every hardening feature:
# the stack protector, _FORTIFY_SOURCE, format security, relro and
# immediate binding (PIE is GCC's default), and the source folder mapped out
# of the program. Either way the stack clash and control-flow protection
# (on arm64 the branch protection), which Debian 12's dpkg does not give
# yet, where the flags lack them. A cross build (the package-arm64 preset)
# takes the flags of the architecture it builds for.
# Debian's flags hold the optimisation and the debug information: the
# package preset builds as dh does, with the build type None, which adds
# none of its own.
# On by default for a Linux build for /usr, as a distribution's is.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(default ON)
else()
  set(default OFF)
endif()
option(ZORVANTA_DEBIAN_FLAGS "Build with Debian's protections (dpkg-buildflags, hardening +all, unless the build is given flags)"
       ${default})
if(NOT ZORVANTA_DEBIAN_FLAGS)
  return()
endif()

# The Debian architecture the program is built for, from the compiler's
# multiarch folder (aarch64-linux-gnu: arm64): a cross build's flags and
# package are the target's.
find_program(ZV_DPKG_ARCHITECTURE dpkg-architecture REQUIRED)
execute_process(COMMAND ${ZV_DPKG_ARCHITECTURE} --host-type ${CMAKE_CXX_LIBRARY_ARCHITECTURE} --query DEB_HOST_ARCH
                OUTPUT_VARIABLE ZORVANTA_DEBIAN_ARCH OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)

# dpkg-buildflags' flag for this build, run in the source folder: its path
# map takes the folder it runs in.
function(zv_dpkg_buildflag flag out)
  find_program(ZV_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                          DEB_HOST_ARCH=${ZORVANTA_DEBIAN_ARCH} ${ZV_DPKG_BUILDFLAGS} --get ${flag}
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

if("$CACHE{CMAKE_CXX_FLAGS}" STREQUAL "" AND "$CACHE{CMAKE_EXE_LINKER_FLAGS}" STREQUAL "")
  zv_dpkg_buildflag(CPPFLAGS cppflags)
  zv_dpkg_buildflag(CXXFLAGS cxxflags)
  zv_dpkg_buildflag(LDFLAGS ldflags)
  # A build folder outside the source folder mapped out too.
  string(APPEND CMAKE_CXX_FLAGS " ${cppflags} ${cxxflags} -ffile-prefix-map=${PROJECT_BINARY_DIR}=build")
  string(APPEND CMAKE_EXE_LINKER_FLAGS " ${ldflags}")
endif()
# The control-flow protection is the processor's own: x86's (CET) on
# amd64, the branch protection (return addresses signed, branch targets
# marked) on arm64; GCC offers none on other processors.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i.86)$")
  set(control_flow -fcf-protection)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
  set(control_flow -mbranch-protection=standard)
else()
  set(control_flow "")
endif()
foreach(protection -fstack-clash-protection ${control_flow})
  string(REGEX REPLACE "=.*" "" option "${protection}")
  if(NOT " ${CMAKE_CXX_FLAGS} " MATCHES " ${option}[= ]")
    string(APPEND CMAKE_CXX_FLAGS " ${protection}")
  endif()
endforeach()
