// Stands before Qt's own header of this name for the data and rules layers, which build on QtCore alone.
#error "The data and rules layers may not use QtWidgets: move this code into output/ or a screens/ folder."
