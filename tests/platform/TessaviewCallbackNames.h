/*
 * Holds three arrays of callback names, grouped by what they bind: controls take the cb_ prefix,
 * panels cbp_ and menu items cbm_. Each array is an inline const variable, so every file that
 * includes the header shares one definition of it. Each array's length follows from its
 * initializer, so std::size reports how many names it holds. The names are plain C strings and are
 * used exactly as written.
 */
#pragma once

// The callback names that Tessaview.uir may bind, by kind: what the program registers before
// it loads its panels. The resource tests check the file against these and register them
// to load it.

inline const char* const kTessaviewCtrlCallbacks[] = {
    "cb_Move", "cb_Zoom", "cb_MinMax", "cb_Click", "cb_Thumbnail", "cb_Extrema", "cb_Argv",
    "cb_UpdateView", "cb_Quit", "cb_View", "cb_HistT", "cb_HistV", "cb_HistF", "cb_CloseHist",
    "cb_OptionsHelp", "cb_OptionsOK", "cb_OptionsCancel", "cb_OglClose", "cb_OglProperties",
    "cb_MappingPixDepth", "cb_MappingPossibleWH", "cb_MappingWidth", "cb_MappingHeight",
    "cb_MappingSkip", "cb_MappingSkipF", "cb_MappingAlign", "cb_MappingSwap", "cb_MappingEffect",
    "cb_MissingColor", "cb_MappingTransform", "cb_MappingInterpolate", "cb_MappingOK",
    "cb_MappingCancel", "cb_ProfileClose", "cb_ProfileProperties", "cb_Grid", "cb_GridOK",
    "cb_GridCancel", "cb_LoadGrid", "cb_Table", "cb_WaypointColor", "cb_WaypointBcg",
    "cb_WaypointsOK", "cb_LoadWaypoints", "cb_SaveWaypoints", "cb_PixDepth", "cb_PossibleWH",
    "cb_Width", "cb_Height", "cb_Skip", "cb_SkipF", "cb_Align", "cb_Swap", "cb_Scaling",
    "cb_Signed", "cb_Effect", "cb_OptionsUnit", "cb_PropOK", "cb_Cancel"};
inline const char* const kTessaviewPanelCallbacks[] = {"cbp_Ctrl", "cbp_View", "cbp_Histograms", "cbp_OGL",
                                                       "cbp_Profile", "cbp_Waypoints", "cbp_Properties"};
// The menu-item names are kept in their own array, apart from the control and panel names above.
inline const char* const kTessaviewMenuCallbacks[] = {
    "cbm_Open", "cbm_Properties", "cbm_Grid", "cbm_Waypoints", "cbm_OGL", "cbm_ApplyMapping",
    "cbm_PrintOgl", "cbm_SaveOglAs", "cbm_CopyOGL", "cbm_Skip", "cbm_Resample",
    "cbm_GreyPalette", "cbm_LoadPalette", "cbm_Histograms", "cbm_Options", "cbm_SaveViewAs",
    "cbm_SaveThumbnailAs", "cbm_PrintView", "cbm_PrintThumbnail", "cbm_CopyView",
    "cbm_CopyThumbnail", "cbm_Quit", "cbm_QuickHelp", "cbm_Website", "cbm_About"};
