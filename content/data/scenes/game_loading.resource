<?xml version="1.0" encoding="utf-8"?>
<!-- The loading screen: the splash picture, the word "Loading" and the bar, whose fill follows the loading progress
     through the clip "loading" (the bar-fill segment of the clip library, 2 s). -->
<resources>
	<resource name="game_loading" type="scene_resource">
		<geometry name="background" model="ui.bg_loading" motion="anim.std" local="1 0 0 0 1 0 0 0 1 0 0 10">
			<add_motion name="appear" first="0" last="10" length="0.3"/>
			<add_motion name="disappear" first="10" last="0" length="0.3"/>
		</geometry>
		<object name="bar" local="1 0 0 0 1 0 0 0 1 512 64 0">
			<geometry name="bar_back" model="ui.bar_back" local="1 0 0 0 1 0 0 0 1 0 0 2"/>
			<geometry name="bar_fill" model="ui.bar_fill" motion="anim.std" local="1 0 0 0 1 0 0 0 1 -260 0 1">
				<add_motion name="loading" first="110" last="120" length="2"/>
			</geometry>
			<text name="text_loading" model="ui.box_loading" font_id="0" text_id="loading" alignment="cc" local="1 0 0 0 1 0 0 0 1 0 34 0"/>
		</object>
	</resource>
</resources>
