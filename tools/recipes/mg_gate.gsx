<?xml version="1.0" encoding="utf-8"?>
<!-- The gate minigame: the window, the four disks (each points up at angle 0) and the bar they hold. -->
<gscene>
	<quad name="window" atlas="mg_atlas" cell="window"/>
	<quad name="disk" atlas="mg_atlas" cell="gate_disk"/>
	<quad name="bar" atlas="mg_atlas" cell="gate_bar"/>
	<collision name="hit_disk" polygon="-62 -62 62 -62 62 62 -62 62"/>
</gscene>
