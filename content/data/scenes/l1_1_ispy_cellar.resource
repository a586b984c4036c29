<?xml version="1.0" encoding="utf-8"?>
<!-- The cellar: the background, the box and the hidden items, each with its shadow (the mark it leaves where it lay)
     and its picture (what flies to the list while the item fades). The list's items are "ispy"; the compass, inside
     the box, is "manual": the box's click picks it up. "exit_hall", an unseen pick area over the whole room behind
     everything, takes the player back up once the list is done. -->
<resources>
	<resource name="l1_1_ispy_cellar" type="scene_resource">
		<geometry name="background" model="locations.bg_l1_1_ispy_cellar" local="1 0 0 0 1 0 0 0 1 0 0 100" ignore="true"/>
		<geometry name="exit_hall" collision="locations.hit_exit" local="8.6 0 0 0 6.4 0 0 0 1 512 384 90" scriptable="true" tooltip="true"/>
		<geometry name="cellar_box" tooltip="true" click_enable="true" model="locations.cellar_box" local="1 0 0 0 1 0 0 0 1 230 190 50"/>
		<geometry name="key_1" ispy="true" click_enable="true" model="locations.key" local="1 0 0 0 1 0 0 0 1 180 300 20"/>
		<geometry name="key_1_inv" model="locations.key" local="1 0 0 0 1 0 0 0 1 180 300 20" visible="0"/>
		<geometry name="key_1_sh" model="locations.key_sh" local="1 0 0 0 1 0 0 0 1 186 294 25"/>
		<geometry name="key_2" ispy="true" click_enable="true" model="locations.key" local="1 0 0 0 1 0 0 0 1 760 420 20"/>
		<geometry name="key_2_inv" model="locations.key" local="1 0 0 0 1 0 0 0 1 760 420 20" visible="0"/>
		<geometry name="key_2_sh" model="locations.key_sh" local="1 0 0 0 1 0 0 0 1 766 414 25"/>
		<geometry name="compass" ispy="true" manual="true" click_enable="true" model="locations.compass" local="1 0 0 0 1 0 0 0 1 230 200 20"/>
		<geometry name="compass_inv" model="locations.compass" local="1 0 0 0 1 0 0 0 1 230 200 20" visible="0"/>
		<geometry name="compass_sh" model="locations.compass_sh" local="1 0 0 0 1 0 0 0 1 236 194 25"/>
		<geometry name="candle" ispy="true" click_enable="true" model="locations.candle_stub" local="1 0 0 0 1 0 0 0 1 820 260 20"/>
		<geometry name="candle_inv" model="locations.candle_stub" local="1 0 0 0 1 0 0 0 1 820 260 20" visible="0"/>
		<geometry name="candle_sh" model="locations.candle_stub_sh" local="1 0 0 0 1 0 0 0 1 826 254 25"/>
		<geometry name="bottle" ispy="true" click_enable="true" model="locations.bottle" local="1 0 0 0 1 0 0 0 1 120 420 20"/>
		<geometry name="bottle_inv" model="locations.bottle" local="1 0 0 0 1 0 0 0 1 120 420 20" visible="0"/>
		<geometry name="bottle_sh" model="locations.bottle_sh" local="1 0 0 0 1 0 0 0 1 126 414 25"/>
		<geometry name="book" ispy="true" click_enable="true" model="locations.book" local="1 0 0 0 1 0 0 0 1 700 180 20"/>
		<geometry name="book_inv" model="locations.book" local="1 0 0 0 1 0 0 0 1 700 180 20" visible="0"/>
		<geometry name="book_sh" model="locations.book_sh" local="1 0 0 0 1 0 0 0 1 706 174 25"/>
		<geometry name="lamp_glass" model="locations.lamp_glass" local="1 0 0 0 1 0 0 0 1 900 560 20"/>
		<geometry name="lamp_glass_sh" model="locations.lamp_glass_sh" local="1 0 0 0 1 0 0 0 1 906 554 25"/>
		<geometry name="boy" ispy="true" click_enable="true" model="locations.boy" local="1 0 0 0 1 0 0 0 1 480 140 20"/>
		<geometry name="boy_inv" model="locations.boy" local="1 0 0 0 1 0 0 0 1 480 140 20" visible="0"/>
		<geometry name="boy_sh" model="locations.boy_sh" local="1 0 0 0 1 0 0 0 1 486 134 25"/>
	</resource>
</resources>
