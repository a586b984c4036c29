<?xml version="1.0" encoding="utf-8"?>
<!-- The clown minigame: the window, the board of 6 x 5 cells of 80 units, the clown (guarding up-left at its
     first facing), the walking figure, the step highlight and the invisible cell that anchors the board. -->
<gscene>
	<quad name="window" atlas="mg_atlas" cell="window"/>
	<quad name="board" atlas="mg_atlas" cell="clown_board"/>
	<quad name="clown" atlas="mg_atlas" cell="clown"/>
	<quad name="person" atlas="mg_atlas" cell="person"/>
	<quad name="select" atlas="mg_atlas" cell="select"/>
	<quad name="cell" atlas="mg_atlas" cell="cell_tile"/>
</gscene>
