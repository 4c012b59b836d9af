#pragma once

// Internal to the Geo folder: the PROJ functions the coordinate systems call,
// reached through libOriv_ProjGeodesy.so, which is loaded with the first
// context (ProjContext::current). PROJ brings about thirty libraries of its
// own (network, TLS, TIFF); nothing links against it, so they stay out of
// the process's global scope, where every other library's lookups would
// walk past them at start-up.

#include <proj.h>
#include <proj_experimental.h>

namespace kvon {

struct ProjFunctions {
    decltype(&::proj_context_create) context_create;
    decltype(&::proj_context_errno) context_errno;
    decltype(&::proj_context_errno_string) context_errno_string;
    decltype(&::proj_context_get_database_path) context_get_database_path;
    decltype(&::proj_log_func) log_func;
    decltype(&::proj_log_level) log_level;
    decltype(&::proj_info) info;

    decltype(&::proj_create) create;
    decltype(&::proj_create_from_name) create_from_name;
    decltype(&::proj_create_crs_to_crs_from_pj) create_crs_to_crs_from_pj;
    decltype(&::proj_create_projected_crs) create_projected_crs;
    decltype(&::proj_create_conversion_transverse_mercator) create_conversion_transverse_mercator;
    decltype(&::proj_create_cartesian_2D_cs) create_cartesian_2D_cs;
    decltype(&::proj_normalize_for_visualization) normalize_for_visualization;
    decltype(&::proj_clone) clone;
    decltype(&::proj_destroy) destroy;
    decltype(&::proj_assign_context) assign_context;

    decltype(&::proj_get_type) get_type;
    decltype(&::proj_get_name) get_name;
    decltype(&::proj_get_id_auth_name) get_id_auth_name;
    decltype(&::proj_get_id_code) get_id_code;
    decltype(&::proj_get_area_of_use) get_area_of_use;
    decltype(&::proj_get_source_crs) get_source_crs;
    decltype(&::proj_is_crs) is_crs;
    decltype(&::proj_is_equivalent_to_with_ctx) is_equivalent_to_with_ctx;
    decltype(&::proj_identify) identify;
    decltype(&::proj_as_wkt) as_wkt;
    decltype(&::proj_as_projjson) as_projjson;

    decltype(&::proj_crs_get_coordinate_system) crs_get_coordinate_system;
    decltype(&::proj_crs_get_geodetic_crs) crs_get_geodetic_crs;
    decltype(&::proj_crs_get_sub_crs) crs_get_sub_crs;
    decltype(&::proj_cs_get_axis_count) cs_get_axis_count;
    decltype(&::proj_cs_get_axis_info) cs_get_axis_info;

    decltype(&::proj_list_get_count) list_get_count;
    decltype(&::proj_list_get) list_get;
    decltype(&::proj_list_destroy) list_destroy;
    decltype(&::proj_int_list_destroy) int_list_destroy;
    decltype(&::proj_get_crs_list_parameters_create) get_crs_list_parameters_create;
    decltype(&::proj_get_crs_list_parameters_destroy) get_crs_list_parameters_destroy;
    decltype(&::proj_get_crs_info_list_from_database) get_crs_info_list_from_database;
    decltype(&::proj_crs_info_list_destroy) crs_info_list_destroy;

    decltype(&::proj_trans_generic) trans_generic;
    decltype(&::proj_trans_bounds) trans_bounds;
};

} // namespace kvon
