<?xml version="1.0" encoding="utf-8"?>
<!-- The clip library "anim.std": one object clip of neutral segments that scenes cut named clips from
     (add_motion first/last/length). Scale keys add to the object's own size; colour keys set its colour.
       0-10   fade in (alpha 0 to 1)            20-30  pulse (a tenth larger and back)
       30-66  spin (a full turn, "move")         70-80  slide in from 200 units to the left
       80-90  hold                               110-120 bar fill (x scale from nothing to full)
       130-140 scroll up by 1000 units
     "anim.swing": a pendulum's swing, 40 units to either side and back over frames 0-40 (cut it looping). -->
<gscene>
	<object_clip name="std">
		<key frame="0" move="0 0 0" turn="0" scale="0 0 0" colour="1 1 1 0"/>
		<key frame="10" move="0 0 0" turn="0" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="20" move="0 0 0" turn="0" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="25" move="0 0 0" turn="0" scale="0.1 0.1 0" colour="1 1 1 1"/>
		<key frame="30" move="0 0 0" turn="0" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="39" move="0 0 0" turn="90" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="48" move="0 0 0" turn="180" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="57" move="0 0 0" turn="270" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="66" move="0 0 0" turn="360" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="70" move="-200 0 0" turn="360" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="80" move="0 0 0" turn="360" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="90" move="0 0 0" turn="360" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="110" move="0 0 0" turn="360" scale="-1 0 0" colour="1 1 1 1"/>
		<key frame="120" move="0 0 0" turn="360" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="130" move="0 0 0" turn="360" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="140" move="0 1000 0" turn="360" scale="0 0 0" colour="1 1 1 1"/>
	</object_clip>
	<object_clip name="swing">
		<key frame="0" move="0 0 0" turn="0" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="10" move="40 -6 0" turn="8" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="20" move="0 0 0" turn="0" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="30" move="-40 -6 0" turn="-8" scale="0 0 0" colour="1 1 1 1"/>
		<key frame="40" move="0 0 0" turn="0" scale="0 0 0" colour="1 1 1 1"/>
	</object_clip>
</gscene>
