include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

install(TARGETS vantrel EXPORT vantrel INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY include/vantrel TYPE INCLUDE)

# find_package(vantrel) gives the target vantrel::vantrel.
set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/vantrel)
install(EXPORT vantrel NAMESPACE vantrel:: FILE vantrelConfig.cmake DESTINATION ${package_dir})
write_basic_package_version_file(vantrelConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/vantrelConfigVersion.cmake DESTINATION ${package_dir})

# The pkg-config file names its folders relative to itself, so it holds under any `cmake --install --prefix`.
file(RELATIVE_PATH pc_to_include ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_FULL_INCLUDEDIR})
configure_file(cmake/vantrel.pc.in vantrel.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/vantrel.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
