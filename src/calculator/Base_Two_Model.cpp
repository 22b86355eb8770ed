#include "calculator/Base_Two_Model.h"
