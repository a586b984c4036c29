<?xml version="1.0" encoding="utf-8"?>
<!-- The diary with its journal, goals and map tabs, the map's name bubble, and the panel's hint and found-item
     effects. Placeholder art from the panel and ui atlases; positions in screen units. -->
<resources>
	<resource name="diary" type="scene_resource">
		<geometry name="book" model="panel.page_back" local="1.8 0 0 0 9 0 0 0 1 512 390 10"/>
		<!-- The edges around the book close it: unseen zones that only give the cursor of their direction, so the
		     journal's own "next" and "prev" are the only page arrows. -->
		<geometry name="left" model="panel.arrow_left" color="0 1 1 1" local="1 0 0 0 1 0 0 0 1 40 384 5"/>
		<geometry name="right" model="panel.arrow_right" color="0 1 1 1" local="1 0 0 0 1 0 0 0 1 984 384 5"/>
		<geometry name="up" model="panel.bar" color="0 1 1 1" local="1 0 0 0 1 0 0 0 1 512 748 5"/>
		<geometry name="down" model="panel.bar" color="0 1 1 1" local="1 0 0 0 1 0 0 0 1 512 20 5"/>
		<geometry name="close" model="ui.btn_close" local="1 0 0 0 1 0 0 0 1 900 660 5"/>
		<text name="journal" model="panel.box_hint" font_id="0" alignment="cc" text_id="diary_journal" motion="anim.std" local="1 0 0 0 1 0 0 0 1 200 660 5">
			<add_motion name="activate" first="0" last="10" length="0.2"/>
			<add_motion name="deactivate" first="80" last="90" length="0.2"/>
		</text>
		<text name="map" model="panel.box_hint" font_id="0" alignment="cc" text_id="diary_map" motion="anim.std" local="1 0 0 0 1 0 0 0 1 330 660 5">
			<add_motion name="activate" first="0" last="10" length="0.2"/>
			<add_motion name="deactivate" first="80" last="90" length="0.2"/>
		</text>
		<text name="goal" model="panel.box_hint" font_id="0" alignment="cc" text_id="diary_goals" motion="anim.std" local="1 0 0 0 1 0 0 0 1 460 660 5">
			<add_motion name="activate" first="0" last="10" length="0.2"/>
			<add_motion name="deactivate" first="80" last="90" length="0.2"/>
		</text>
		<geometry name="bug" model="panel.star" motion="anim.std" local="0.2 0 0 0 0.2 0 0 0 1 850 120 4">
			<add_motion name="bug_action" first="30" last="66" length="1.5"/>
		</geometry>
	</resource>
	<resource name="journal" type="scene_resource">
		<!-- Beside the two pages, not under them. -->
		<geometry name="next" model="panel.arrow_right" local="1 0 0 0 1 0 0 0 1 930 384 2"/>
		<geometry name="prev" model="panel.arrow_left" local="1 0 0 0 1 0 0 0 1 94 384 2"/>
		<!-- The spread's number, under the pages and nearer than them (the pages stand at z 3 and below). -->
		<object name="scroll" local="1 0 0 0 1 0 0 0 1 0 0 0">
			<text name="page" model="panel.box_count" font_id="0" alignment="cc" local="1 0 0 0 1 0 0 0 1 512 150 1"/>
		</object>
		<object name="page_left" local="1 0 0 0 1 0 0 0 1 320 390 3"/>
		<object name="page_right" local="1 0 0 0 1 0 0 0 1 704 390 3"/>
	</resource>
	<resource name="journal_page_1" type="scene_resource">
		<geometry name="paper" model="panel.page_back" local="0.7 0 0 0 5.5 0 0 0 1 0 0 0"/>
		<text name="text" model="panel.box_title" font_id="0" alignment="cc" text_id="journal_page_1" local="0.6 0 0 0 1 0 0 0 1 0 80 -1"/>
	</resource>
	<resource name="journal_page_2" type="scene_resource">
		<geometry name="paper" model="panel.page_back" local="0.7 0 0 0 5.5 0 0 0 1 0 0 0"/>
		<text name="text" model="panel.box_title" font_id="0" alignment="cc" text_id="journal_page_2" local="0.6 0 0 0 1 0 0 0 1 0 80 -1"/>
	</resource>
	<resource name="journal_page_3" type="scene_resource">
		<geometry name="paper" model="panel.page_back" local="0.7 0 0 0 5.5 0 0 0 1 0 0 0"/>
		<text name="text" model="panel.box_title" font_id="0" alignment="cc" text_id="journal_page_3" local="0.6 0 0 0 1 0 0 0 1 0 80 -1"/>
	</resource>
	<resource name="journal_page_4" type="scene_resource">
		<geometry name="paper" model="panel.page_back" local="0.7 0 0 0 5.5 0 0 0 1 0 0 0"/>
		<text name="text" model="panel.box_title" font_id="0" alignment="cc" text_id="journal_page_4" local="0.6 0 0 0 1 0 0 0 1 0 80 -1"/>
	</resource>
	<resource name="goals" type="scene_resource">
		<text name="text_left" model="panel.box_title" font_id="0" alignment="cc" local="1 0 0 0 1 0 0 0 1 512 420 3"/>
	</resource>
	<!-- The map: a plan of the lodge whose rooms the scripts reveal, each with its name beneath, as Mira first
	     enters them; a fill lights behind each room where something is still to be done. -->
	<resource name="locations_map" type="scene_resource">
		<geometry name="background" model="panel.page_back" local="1.4 0 0 0 6 0 0 0 1 512 400 4"/>
		<geometry name="fill_3_01" model="panel.slot" color="0.5 1 1 0" local="1.4 0 0 0 1.4 0 0 0 1 512 560 3"/>
		<geometry name="fill_1_1" model="panel.slot" color="0.5 1 1 0" local="1.4 0 0 0 1.4 0 0 0 1 300 440 3"/>
		<geometry name="fill_6_1" model="panel.slot" color="0.5 1 1 0" local="1.4 0 0 0 1.4 0 0 0 1 724 440 3"/>
		<geometry name="fill_2_3" model="panel.slot" color="0.5 1 1 0" local="1.4 0 0 0 1.4 0 0 0 1 512 320 3"/>
		<geometry name="fill_4_1" model="panel.slot" color="0.5 1 1 0" local="1.4 0 0 0 1.4 0 0 0 1 300 240 3"/>
		<text name="morph" model="panel.box_title" font_id="0" alignment="cc" local="1 0 0 0 1 0 0 0 1 620 220 2"/>
		<geometry name="map_study" model="panel.diary_small" local="1 0 0 0 1 0 0 0 1 512 560 2"/>
		<geometry name="map_hall" model="panel.house" local="0.6 0 0 0 0.6 0 0 0 1 300 440 2"/>
		<geometry name="map_workshop" model="panel.diary_small" local="1 0 0 0 1 0 0 0 1 724 440 2"/>
		<geometry name="map_garden" model="panel.star" local="0.3 0 0 0 0.3 0 0 0 1 512 320 2"/>
		<geometry name="map_tower" model="panel.exit_sign" local="1 0 0 0 1 0 0 0 1 300 240 2"/>
		<text name="label_study" model="panel.box_hint" font_id="0" alignment="cc" text_id="map\study" local="1 0 0 0 1 0 0 0 1 512 505 2"/>
		<text name="label_hall" model="panel.box_hint" font_id="0" alignment="cc" text_id="map\hall" local="1 0 0 0 1 0 0 0 1 300 385 2"/>
		<text name="label_workshop" model="panel.box_hint" font_id="0" alignment="cc" text_id="map\workshop" local="1 0 0 0 1 0 0 0 1 724 385 2"/>
		<text name="label_garden" model="panel.box_hint" font_id="0" alignment="cc" text_id="map\garden" local="1 0 0 0 1 0 0 0 1 512 265 2"/>
		<text name="label_tower" model="panel.box_hint" font_id="0" alignment="cc" text_id="map\tower" local="1 0 0 0 1 0 0 0 1 300 185 2"/>
	</resource>
	<resource name="map_bubble" type="scene_resource">
		<text name="text" model="panel.box_hint" font_id="0" alignment="cc" motion="anim.std" local="1 0 0 0 1 0 0 0 1 0 0 0">
			<add_motion name="appear" first="0" last="10" length="0.3"/>
			<add_motion name="stay" first="80" last="90" length="0.5"/>
			<add_motion name="disappear" first="10" last="0" length="0.3"/>
		</text>
	</resource>
	<resource name="ispy_item_found" type="scene_resource">
		<geometry name="flash" model="panel.star" motion="anim.std" local="0.5 0 0 0 0.5 0 0 0 1 0 0 0">
			<add_motion name="ispy" first="10" last="0" length="0.6"/>
		</geometry>
	</resource>
	<resource name="ispy_hint_effect" type="scene_resource">
		<geometry name="glow" model="panel.star" motion="anim.std" local="1 0 0 0 1 0 0 0 1 0 0 0">
			<add_motion name="hint" first="20" last="30" length="1.5"/>
		</geometry>
	</resource>
	<resource name="gamehint_effect_all" type="scene_resource">
		<geometry name="glow" model="panel.star" motion="anim.std" local="0.6 0 0 0 0.6 0 0 0 1 0 0 0">
			<add_motion name="hint" first="20" last="30" length="1.5"/>
		</geometry>
	</resource>
	<resource name="gamehint_effect_down" type="scene_resource">
		<geometry name="sign" model="cursors.g_down" motion="anim.std" local="1 0 0 0 1 0 0 0 1 0 0 0">
			<add_motion name="hint" first="20" last="30" length="1.5"/>
		</geometry>
	</resource>
	<resource name="gamehint_effect_up" type="scene_resource">
		<geometry name="sign" model="cursors.g_up" motion="anim.std" local="1 0 0 0 1 0 0 0 1 0 0 0">
			<add_motion name="hint" first="20" last="30" length="1.5"/>
		</geometry>
	</resource>
	<resource name="gamehint_effect_ul" type="scene_resource">
		<geometry name="sign" model="cursors.g_ul" motion="anim.std" local="1 0 0 0 1 0 0 0 1 0 0 0">
			<add_motion name="hint" first="20" last="30" length="1.5"/>
		</geometry>
	</resource>
	<resource name="gamehint_effect_ur" type="scene_resource">
		<geometry name="sign" model="cursors.g_ur" motion="anim.std" local="1 0 0 0 1 0 0 0 1 0 0 0">
			<add_motion name="hint" first="20" last="30" length="1.5"/>
		</geometry>
	</resource>
	<resource name="cellar_list" type="scene_resource">
		<geometry name="frame" model="panel.page_back" local="1 0 0 0 1 0 0 0 1 510 40 -4"/>
	</resource>
</resources>
