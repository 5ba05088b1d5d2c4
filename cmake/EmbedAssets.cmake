# embed_assets(DIR OUT): writes OUT, a C++ file that holds every asset file of DIR (README and
# Markdown files aside) as a byte array, with findEmbeddedAsset() looking them up by file name.
function(embed_assets dir out)
  file(GLOB asset_files CONFIGURE_DEPENDS ${dir}/*)
  list(FILTER asset_files EXCLUDE REGEX "\\.(md|txt)$")
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} "-DFILES=${asset_files}"
            -P ${CMAKE_SOURCE_DIR}/cmake/WriteEmbeddedAssets.cmake
    DEPENDS ${asset_files} ${CMAKE_SOURCE_DIR}/cmake/WriteEmbeddedAssets.cmake
    COMMENT "Embedding assets"
    VERBATIM)
endfunction()
