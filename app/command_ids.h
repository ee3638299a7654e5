// The menu command ids, as the menu, the accelerators and the button bar know them.
#pragma once

// Each value is the id a command goes by in the command table, the dispatch callback and its
// action's object name, such as "command205". Gaps such as 211, 218 and 223 have no command. Ids
// must stay unique, since the table stores one action per id and a repeat would replace the
// earlier one.
enum CommandId : int {
    CmAddFamily = 201, CmAddPerson = 202, CmEditPerson = 203, CmEditFamily = 204,
    CmOpen = 205, CmSave = 206, CmDeletePerson = 207, CmDeleteFamily = 208, CmNew = 209,
    CmSaveAs = 210, CmPrintSetup = 212, CmExit = 213, CmPersonNotes = 214,
    CmFamilyNotes = 215, CmStartupFile = 216, CmStartupFamily = 217, CmHelpContents = 219,
    CmUsingHelp = 220, CmAbout = 221, CmTextSearch = 222, CmPreferences = 224,
    CmGoToFamily = 225, CmDialogButtons = 226, CmFonts = 227, CmPageSetup = 228,
    CmPrint = 229, CmPrintPreview = 230, CmPersonObjects = 231, CmFamilyObjects = 232,
    CmPeopleInLimbo = 233, CmKeyboard = 234, CmOtherProducts = 236, CmGettingStarted = 237,
    CmHelpSearch = 240, CmTimeline = 241, CmSelectAll = 242, CmSnapToGrid = 244,
    CmZoom100 = 250, CmZoom50 = 251, CmZoom25 = 252, CmZoom10 = 253, CmZoomOther = 259,
    CmZoomIn = 260, CmZoomOut = 261, CmStatistics = 270, CmDateErrors = 271,
    CmOnThisDay = 272, CmDateErrorSetup = 273, CmRelationship = 274, CmUndo = 280, CmRedo = 281,
};
