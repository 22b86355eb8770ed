#pragma once

// What choosing a menu entry opens, by the entry's "type" in the menu file.
enum class MenuType : int {
    Module = 1,   // the module of its code
    Article = 2,  // one article in the reader
    Category = 3, // the article list of one category
    Group = 4,    // a heading whose children are the choices
};
