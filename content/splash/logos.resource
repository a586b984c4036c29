<?xml version="1.0" encoding="utf-8"?>
<!-- The logo forms shown before the loading screen. Each logo fades in, holds for 1.5 s (a working clip that ends,
     so the logo goes by itself) and fades out; a click skips it. With the splash picture the publisher's logo stands,
     smaller, in the strip below the picture's title and subtitle. -->
<resources>
	<resource name="portal_logo" type="scene_resource">
		<geometry name="logo" model="ui.logo_portal" motion="anim.std" local="1 0 0 0 1 0 0 0 1 512 384 0">
			<add_motion name="appear" first="0" last="10" length="0.6"/>
			<add_motion name="working" first="80" last="90" length="1.5"/>
			<add_motion name="disappear" first="10" last="0" length="0.6"/>
		</geometry>
	</resource>
	<resource name="oxmere_logo_splash" type="scene_resource">
		<geometry name="splash" model="ui.bg_loading" motion="anim.std" local="1 0 0 0 1 0 0 0 1 0 0 10">
			<add_motion name="appear" first="0" last="10" length="0.6"/>
			<add_motion name="working" first="80" last="90" length="1.5"/>
			<add_motion name="disappear" first="10" last="0" length="0.6"/>
		</geometry>
		<geometry name="logo" model="ui.logo_oxmere" motion="anim.std" local="0.4 0 0 0 0.4 0 0 0 1 512 62 0">
			<add_motion name="appear" first="0" last="10" length="0.6"/>
			<add_motion name="working" first="80" last="90" length="1.5"/>
			<add_motion name="disappear" first="10" last="0" length="0.6"/>
		</geometry>
	</resource>
	<resource name="oxmere_logo" type="scene_resource">
		<geometry name="logo" model="ui.logo_oxmere" motion="anim.std" local="1 0 0 0 1 0 0 0 1 512 384 0">
			<add_motion name="appear" first="0" last="10" length="0.6"/>
			<add_motion name="working" first="80" last="90" length="1.5"/>
			<add_motion name="disappear" first="10" last="0" length="0.6"/>
		</geometry>
	</resource>
	<resource name="tallowick_logo" type="scene_resource">
		<geometry name="logo" model="ui.logo_tallowick" motion="anim.std" local="1 0 0 0 1 0 0 0 1 512 384 0">
			<add_motion name="appear" first="0" last="10" length="0.6"/>
			<add_motion name="working" first="80" last="90" length="1.5"/>
			<add_motion name="disappear" first="10" last="0" length="0.6"/>
		</geometry>
	</resource>
</resources>
